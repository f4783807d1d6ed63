#pragma once

#include "printing/report/RenderedPage.h"
#include "printing/report/ReportDescription.h"

#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// The check template editor's document: one template description, the element
// chosen in it and whether it changed since it was loaded or saved. Every
// change the editor makes goes through here; the window only turns mouse,
// keys and toolbar choices into these calls and draws designPage().
//
// Positions are millimetres. Elements stay inside their band and are kept
// to a tenth of a millimetre, so a template file stays readable.
class TemplateEditModel {
public:
    struct ElementRef {
        int band = -1;
        int element = -1;
        bool operator==(const ElementRef&) const = default;
    };

    TemplateEditModel();

    // A template to start from: a Letter sheet with one empty detail band and
    // the "Data" query, fields and calculated fields that check printing fills.
    static ReportDescription blankTemplate();

    // New, load and save. Loading replaces the document only when it can be
    // read (ReportError otherwise) and leaves it unmodified; New leaves it
    // modified, as nothing of it is stored yet.
    void newTemplate();
    void load(const QByteArray& document);
    void loadFile(const QString& path);
    QByteArray document() const;
    // Writes the template file, the whole file or nothing. Throws ReportError.
    // A file is a copy: it does not count as saving the template itself.
    void saveFile(const QString& path) const;

    const ReportDescription& description() const { return d_; }
    bool isModified() const { return modified_; }
    void setModified(bool modified) { modified_ = modified; }

    // Where things are on the sheet.
    std::vector<QRectF> bandRects() const;
    QRectF elementRect(ElementRef ref) const;
    // The element under a point, the one drawn last first; none on empty paper.
    std::optional<ElementRef> elementAt(QPointF sheetMm) const;
    // The band under a point, or -1.
    int bandAt(QPointF sheetMm) const;

    // The sheet as the editor draws it: every element where it prints (on a
    // label sheet the first cell, the other cells in grey), texts from
    // `textOf` (by default field names in brackets).
    using TextOf = std::function<QString(const ReportElement&)>;
    RenderedPage designPage(const TextOf& textOf = {}) const;

    // The chosen element.
    std::optional<ElementRef> selection() const { return selection_; }
    void select(std::optional<ElementRef> ref);
    const ReportElement* selected() const;

    // Changes to the chosen element; each returns whether anything changed.
    bool moveBy(double dx, double dy);
    bool resizeBy(double dw, double dh);
    bool setRect(const QRectF& inBand);
    bool setFontFamily(const QString& family);
    bool setFontSize(double pointSize);
    bool setBold(bool on);
    bool setItalic(bool on);
    bool setUnderline(bool on);
    bool setColor(quint32 rgb);
    // Left, centre or right; the vertical alignment is kept.
    bool setHorizontalAlignment(Qt::Alignment horizontal);
    bool setText(const QString& text);

    // Full editing: elements, bands and the query.
    ElementRef addElement(int band, ReportElement::Kind kind, const QString& text, QPointF sheetMm);
    bool deleteSelected();
    // Adds a band of a kind the template does not have yet (a detail band
    // at most once, and so on); throws ReportError when it has one. Group
    // bands belong to the reports, not to check templates.
    int addBand(BandKind kind);
    bool deleteBand(int band);
    bool setBandHeight(int band, double height);
    // The "Data" query's lines (empty without such a dataset); setting them
    // adds the dataset when missing.
    QStringList dataSql() const;
    bool setDataSql(const QStringList& lines);

    static QString bandName(BandKind kind);

private:
    ReportElement* selectedElement();
    template <typename F> bool changeSelected(F change);
    void keepInBand(ReportElement& e, int band) const;

    ReportDescription d_;
    std::optional<ElementRef> selection_;
    bool modified_ = false;
};
