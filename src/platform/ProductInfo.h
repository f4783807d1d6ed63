#pragma once

#include <QString>

// The product's name as printed and the publisher's web address, shared by the
// about box and the printed reports so they never disagree.
namespace ProductInfo {

inline QString printedLabel() { return QStringLiteral("Ledgerine 3.0"); }
inline QString webSite() { return QStringLiteral("https://ledgerine.example.org/"); }

} // namespace ProductInfo
