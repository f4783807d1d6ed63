#include "transfer/CellTexts.h"

#include "engine/EngineError.h"
#include "transfer/ReaderText.h"

#include <algorithm>

// Each copy gets blocks of its own, since both may go on adding.
CellTexts::CellTexts(const CellTexts& other)
    : used_(other.used_), long_(other.long_), recent_(other.recent_) {
    blocks_.reserve(other.blocks_.size());
    for (const auto& block : other.blocks_) {
        blocks_.push_back(std::make_unique<char16_t[]>(size_t(kBlock)));
        std::copy_n(block.get(), kBlock, blocks_.back().get());
    }
}

CellTexts& CellTexts::operator=(const CellTexts& other) {
    if (this != &other)
        *this = CellTexts(other);
    return *this;
}

CellTexts::Ref CellTexts::add(QStringView text) {
    if (text.isEmpty())
        return Empty;
    // Large enough that a file's many amounts seldom push out its few days,
    // payees and memos.
    if (recent_.empty())
        recent_.resize(1 << 16);
    const size_t hash = ReaderText::quickHash(text);
    Recent& slot = recent_[hash % recent_.size()];
    if (slot.ref == Empty || slot.hash != quint32(hash) ||
        !ReaderText::sameText(view(slot.ref), text))
        slot = {addNew(text), quint32(hash)};
    return slot.ref;
}

CellTexts::Ref CellTexts::addNew(QStringView text) {
    if (text.size() > kLongText) {
        if (long_.size() >= kLongFlag)
            throw EngineError(QStringLiteral("The file has too much text to import."));
        long_.push_back(text.toString());
        return kLongFlag | Ref(long_.size() - 1);
    }
    // One character before the text holds its length.
    const qsizetype need = text.size() + 1;
    if (used_ + need > kBlock) {
        if (qsizetype(blocks_.size() + 1) * kBlock >= qsizetype(kLongFlag))
            throw EngineError(QStringLiteral("The file has too much text to import."));
        blocks_.push_back(std::make_unique<char16_t[]>(size_t(kBlock)));
        used_ = 0;
    }
    char16_t* at = blocks_.back().get() + used_;
    at[0] = char16_t(text.size());
    std::copy_n(text.utf16(), text.size(), at + 1);
    // Off by one so that no text has the empty text's reference.
    const Ref ref = Ref(qsizetype(blocks_.size() - 1) * kBlock + used_ + 1);
    used_ += need;
    return ref;
}

QStringView CellTexts::view(Ref ref) const {
    if (ref == Empty)
        return {};
    if (ref & kLongFlag)
        return long_[ref & ~kLongFlag];
    const qsizetype offset = qsizetype(ref) - 1;
    const char16_t* at = blocks_[size_t(offset / kBlock)].get() + offset % kBlock;
    return QStringView(at + 1, qsizetype(at[0]));
}
