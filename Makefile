# Entry points: `make run` and `make test`. Both build in one folder with one
# configuration, so running and then testing compiles the sources once.
BUILD ?= build
JOBS ?= $(shell nproc)
CONFIGURE = cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DLEDGERINE_WERROR=ON >/dev/null

PREFIX ?= /usr/local

.PHONY: deps configure run build test bench bench-compare install package screenshots clean

deps:
	@scripts/install-deps.sh

configure: deps
	$(CONFIGURE)

run: configure
	cmake --build $(BUILD) -j $(JOBS) --target ledgerine ledgerine-cli
	$(BUILD)/ledgerine

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

# Our import beside `ledger convert` on the same 100,000 transactions.
bench-compare: configure
	cmake --build $(BUILD) -j $(JOBS) --target ledgerine-cli
	bench/compare/compare-ledger.sh $(BUILD) $(or $(ROWS),100000) $(or $(PAIRS),5)

# Installs into $(PREFIX) (bin/, share/...).
install: configure
	cmake --build $(BUILD) -j $(JOBS) --target ledgerine ledgerine-cli
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package in $(BUILD)/, then a check that it runs from a clean tree.
package: configure
	cmake --build $(BUILD) -j $(JOBS) --target ledgerine ledgerine-cli
	cd $(BUILD) && cpack -G DEB
	scripts/check-package.sh $(BUILD)

# The pictures of docs/screenshots/ for the README and the AppStream file.
screenshots: configure
	cmake --build $(BUILD) -j $(JOBS) --target ledgerine-cli ledgerine-screenshots
	scripts/screenshots.sh $(BUILD)

clean:
	rm -rf $(BUILD)
