#pragma once

#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

// The texts of a staging grid's cells, each kept once in large blocks of
// characters and named by a 32-bit reference. A file of a million rows has a
// few distinct payees, memos and days but a cell per row and column: a string
// object per cell would cost several times the text itself.
class CellTexts {
public:
    using Ref = quint32;
    // The empty text, which takes no room.
    static constexpr Ref Empty = 0;

    CellTexts() = default;
    CellTexts(const CellTexts& other);
    CellTexts& operator=(const CellTexts& other);
    CellTexts(CellTexts&&) noexcept = default;
    CellTexts& operator=(CellTexts&&) noexcept = default;

    // The reference of a text; a text met lately gives the same reference.
    Ref add(QStringView text);
    // Valid while the store lives: blocks never move.
    QStringView view(Ref ref) const;
    QString text(Ref ref) const { return view(ref).toString(); }

private:
    // Characters per block; a text longer than kLongText is held on its own.
    static constexpr qsizetype kBlock = qsizetype(1) << 17;
    static constexpr qsizetype kLongText = 1024;
    static constexpr Ref kLongFlag = Ref(1) << 31;

    Ref addNew(QStringView text);

    std::vector<std::unique_ptr<char16_t[]>> blocks_;
    qsizetype used_ = kBlock; // in the last block
    std::vector<QString> long_;
    // By the hash of the text: the reference of a text met before, with its
    // whole hash, so that most texts not met before are told without reading
    // the one held. Made at the first text, so that empty tables stay small.
    struct Recent {
        Ref ref = Empty;
        quint32 hash = 0;
    };
    std::vector<Recent> recent_;
};
