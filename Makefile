# Entry points: `make run` and `make test`. Both build in one folder with one
# configuration, so running and then testing compiles the sources once.
BUILD ?= build
JOBS ?= $(shell nproc)
CONFIGURE = cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DLEDGERINE_WERROR=ON >/dev/null

PREFIX ?= /usr/local

.PHONY: deps configure run build test bench bench-compare bench-scale install package screenshots clean \
	crash fuzz test-asan ci-checks build-separate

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

# Every file compiled on its own, as without the unity build: shows a file that
# compiles only because a neighbour in its batch included what it needs.
SEPARATE_BUILD ?= build-separate
build-separate: deps
	cmake -S . -B $(SEPARATE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DLEDGERINE_WERROR=ON \
	  -DLEDGERINE_UNITY=OFF >/dev/null
	cmake --build $(SEPARATE_BUILD) -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

# Writing commands killed at random moments (CI runs RUNS=30).
RUNS ?= 1000
crash: configure
	cmake --build $(BUILD) -j $(JOBS) --target ledgerine-cli
	scripts/crash-runs.sh $(RUNS) $(BUILD)

# The sanitizer builds: clang with AddressSanitizer, UndefinedBehaviorSanitizer
# and libFuzzer's coverage, each in a folder of its own. The same configuration
# serves the fuzz targets and the test suite, so one folder can do both. They
# compile at -O1 with line tables only: what the sanitizers' reports need, in
# far less compile time than -O2 with full debug information.
SAN_CONFIGURE = CC=clang CXX=clang++ cmake -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
  -DLEDGERINE_FUZZ=ON -DLEDGERINE_TESTS=ON -DLEDGERINE_BENCH=OFF \
  -DLEDGERINE_SANITIZE=address,undefined,fuzzer-no-link -S . >/dev/null -B

# Each fuzz target runs FUZZ_RUNS executions on its corpus, or FUZZ_SECONDS
# seconds when that is set (CI: FUZZ_SECONDS=20).
FUZZ_BUILD ?= build-fuzz
FUZZ_RUNS ?= 1000000
FUZZ_SECONDS ?=
fuzz: deps
	$(SAN_CONFIGURE) $(FUZZ_BUILD)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_all
	scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_RUNS) $(FUZZ_SECONDS)

# The test suite under the sanitizers; ASAN_TESTS limits it to some test
# programs (CI: the logic subsystems).
ASAN_BUILD ?= build-asan
ASAN_TESTS ?=
ASAN_ENV = QT_QPA_PLATFORM=offscreen UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp
test-asan: deps
	$(SAN_CONFIGURE) $(ASAN_BUILD)
ifeq ($(ASAN_TESTS),)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && $(ASAN_ENV) ctest --output-on-failure -j $(JOBS)
else
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target ledgerine-cli $(addprefix test_,$(ASAN_TESTS))
	$(ASAN_ENV) scripts/run-tests.sh $(ASAN_BUILD) $(ASAN_TESTS)
endif

# The short forms CI runs after `make test`.
ci-checks:
	$(MAKE) crash RUNS=30
	$(MAKE) fuzz FUZZ_SECONDS=20
	$(MAKE) test-asan ASAN_BUILD=build-fuzz ASAN_TESTS="engine data platform maintenance"

# Our import beside `ledger convert` on the same 100,000 transactions.
bench-compare: configure
	cmake --build $(BUILD) -j $(JOBS) --target ledgerine-cli
	bench/compare/compare-ledger.sh $(BUILD) $(or $(ROWS),100000) $(or $(PAIRS),5)

# The register, the main window, the register report, import and backup at
# 100,000 and 1,000,000 transactions beside their plain baselines. Not part of
# CI: the databases are made once and kept in ~/.cache/ledgerine-bench.
bench-scale: configure
	cmake --build $(BUILD) -j $(JOBS) --target ledgerine ledgerine-cli bench_backup
	bench/scale/bench-scale.sh $(BUILD) $(or $(PAIRS),3) $(ROWS)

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
	rm -rf $(BUILD) $(FUZZ_BUILD) $(ASAN_BUILD) $(SEPARATE_BUILD)
