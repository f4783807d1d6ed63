#pragma once

#include <QByteArray>
#include <QString>

// A signature picture kept in a check template, standing on the template's
// signature line (the line element named "SignatureLine").
namespace CheckSignature {

inline const QString LineName = QStringLiteral("SignatureLine");
inline const QString PictureName = QStringLiteral("Signature");
inline const QString NoLineMessage =
    QStringLiteral("The template has no signature line for the picture to stand on.");
inline const QString NotAPictureMessage =
    QStringLiteral("The file is not a PNG or JPEG picture.");

// Whether bytes are a PNG or JPEG picture.
bool isPicture(const QByteArray& bytes);

// The document with the picture standing on every signature line (replacing
// one there before), 12 mm high across the line; an empty picture removes
// it. Throws ReportError: no signature line, not a picture, not a template.
QByteArray withPicture(const QByteArray& document, const QByteArray& picture);

} // namespace CheckSignature
