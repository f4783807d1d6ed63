/*
 * Finds a sheet's printable area and a description's bands.
 */
#include "printing/report/ReportDescription.h"

QRectF PageSetup::printable() const {
    const QSizeF s = size();
    return QRectF(marginLeft, marginTop, s.width() - marginLeft - marginRight,
                  s.height() - marginTop - marginBottom);
}

const ReportBand* ReportDescription::band(BandKind kind, int group) const {
    // The group index counts only for group bands and is ignored for others. The first match wins;
    // null means there is none.
    const bool grouped = kind == BandKind::GroupHeader || kind == BandKind::GroupFooter;
    for (const ReportBand& b : bands)
        if (b.kind == kind && (!grouped || b.group == group))
            return &b;
    return nullptr;
}
