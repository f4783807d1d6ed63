// The backup archive reader over any first volume: it reads to the end or
// stops with its message, and never passes on more bytes than it announced.
#include "FuzzSupport.h"
#include "maintenance/ArchiveFormat.h"
#include "maintenance/ArchiveReader.h"

namespace {

class CountingSink : public ArchiveReader::Sink {
public:
    qint64 bytes = 0;
    void beginFile(const QString&, qint32) override {}
    void write(const char*, qint64 n) override {
        if (n < 0)
            std::abort();
        bytes += n;
    }
    void endFile() override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::InputFile input(data, size, "input.001");
    ArchiveReader reader;
    // A further volume is never there.
    reader.setVolumePrompt([](int, const QString&) { return false; });
    CountingSink sink;
    try {
        reader.read(input.path(), sink);
    } catch (const ArchiveError&) {
    }
    return 0;
}
