/*
 * Edits a template document by parsing it, changing its elements and writing it back as JSON.
 * withPicture first takes out the signature images of each band, then adds a new one for each
 * signature line, so repeated calls do not pile pictures up.
 */
#include "printing/checks/CheckSignature.h"

#include "printing/report/ReportError.h"
#include "printing/report/ReportTemplate.h"

#include <algorithm>

namespace CheckSignature {

namespace {

// In millimetres.
constexpr double kPictureHeight = 12;

// Width over height of the picture, so it is not drawn stretched: read from a
// PNG's header; a JPEG is taken as a usual signature scan, four times as wide.
double aspect(const QByteArray& picture) {
    // Width and height are four-byte numbers at offsets 16 and 20, so 24 bytes must be present.
    if (picture.startsWith("\x89PNG") && picture.size() >= 24) {
        auto big = [&](int at) {
            // The cast to quint8 comes first because char may be signed, and a byte above 127
            // would then spread ones into the higher bits.
            return (quint32(quint8(picture[at])) << 24) | (quint32(quint8(picture[at + 1])) << 16) |
                   (quint32(quint8(picture[at + 2])) << 8) | quint32(quint8(picture[at + 3]));
        };
        // A 600 by 150 picture gives 4.0; a zero in either place falls through to the default
        // below and avoids a division by zero.
        const quint32 w = big(16), h = big(20);
        if (w > 0 && h > 0)
            return double(w) / double(h);
    }
    return 4;
}

} // namespace

bool isPicture(const QByteArray& bytes) {
    return bytes.startsWith("\x89PNG\r\n\x1a\n") || bytes.startsWith("\xFF\xD8\xFF");
}

QByteArray withPicture(const QByteArray& document, const QByteArray& picture) {
    if (!picture.isEmpty() && !isPicture(picture))
        throw ReportError(NotAPictureMessage);
    ReportDescription d = ReportTemplate::fromJson(document);
    bool line = false;
    for (ReportBand& band : d.bands) {
        std::erase_if(band.elements, [](const ReportElement& e) {
            return e.kind == ReportElement::Kind::Image && e.name == PictureName;
        });
        // Gathered apart from band.elements, since adding to that vector while looping over it
        // could invalidate the loop.
        std::vector<ReportElement> pictures;
        for (const ReportElement& e : band.elements) {
            if (e.kind != ReportElement::Kind::Line || e.name != LineName)
                continue;
            // Set before the test for an empty picture, so removing a picture from a template
            // without a signature line is also refused.
            line = true;
            if (picture.isEmpty())
                continue;
            ReportElement p;
            p.kind = ReportElement::Kind::Image;
            p.name = PictureName;
            // A line drawn leftwards or upwards can have a negative width or height; normalizing
            // makes left, top and width usable.
            const QRectF r = e.rect.normalized();
            const double width = std::min(r.width(), kPictureHeight * aspect(picture));
            p.rect = QRectF(r.left(), r.top() - kPictureHeight, width, kPictureHeight);
            p.image = picture;
            pictures.push_back(std::move(p));
        }
        band.elements.insert(band.elements.end(), pictures.begin(), pictures.end());
    }
    if (!line)
        throw ReportError(NoLineMessage);
    return ReportTemplate::toJson(d);
}

} // namespace CheckSignature
