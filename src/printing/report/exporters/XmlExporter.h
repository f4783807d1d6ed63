#pragma once

#include "printing/report/exporters/ReportExporter.h"

// The rendered pages as XML (UTF-8), every item with its position and looks,
// so another program can rebuild or mine the report. Lengths are millimetres
// with up to two decimals, colours "#rrggbb", flags "1" or absent.
//
//   <report title="TEXT" pages="N" version="1">
//     <page number="1" width="210" height="297">
//       <!-- every item carries band="title|pageHeader|columnHeader|groupHeader|
//            detail|groupFooter|summary|pageFooter" and bandIndex="N"
//            (the running number of the band instance; for detail, the line) -->
//       <text x= y= width= height= font="FAMILY" size="POINTS" bold= italic= underline=
//             color= align="left|center|right|justify" valign="top|middle|bottom" wrap=
//             name="FIELD" type="integer|number|date|string" value="VALUE">SHOWN TEXT</text>
//       <line x1= y1= x2= y2= width="MM" color=/>
//       <box x= y= width= height= lineWidth="MM" color= fill="#rrggbb"/>
//       <image x= y= width= height= format="png|jpeg|...">BASE64</image>
//     </page>
//   </report>
//
// name, type and value appear only for texts with a typed value: "integer"
// and "number" values are written with "." as decimal point, dates as
// yyyy-mm-dd. fill appears only on filled boxes.
class XmlExporter : public ReportExporter {
public:
    QString description() const override { return QStringLiteral("XML File"); }
    QString extension() const override { return QStringLiteral("XML"); }
    void write(const RenderedReport& report, const QString& path) const override;

    static QString bandName(BandKind band);
};
