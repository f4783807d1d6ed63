/*
 * Makes the pictures for the toolbar, the program and the filter indicator. toolbar looks for a
 * theme name and hands the theme a drawn icon to fall back on; a name without an entry goes
 * straight to drawn. The engine behind a drawn icon holds just the picture's name: when Qt wants
 * it painted, the engine scales the painter from the grid to the target rectangle and draw paints
 * the shapes for that name. The program icon comes from image files in the built-in resources
 * instead, and the filter indicator is painted straight into a pixmap.
 */
#include "platform/ui/AppIcons.h"

#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

// Outside any namespace, as the resource system requires.
static void initResources() {
    Q_INIT_RESOURCE(ledgerine);
}

namespace AppIcons {

namespace {

// Every picture is drawn on a 40 x 40 grid and scaled by the icon engine.
constexpr int kSize = 40;

const QColor kOutline(60, 60, 60);
const QColor kPaper(255, 255, 255);
const QColor kBlue(38, 104, 184);
const QColor kGreen(46, 148, 64);
const QColor kRed(200, 40, 40);
const QColor kYellow(240, 196, 64);
const QColor kGray(150, 150, 150);

// Paints a sheet with its top right corner folded. The fold is 30 percent of the width, 7.2 units
// on a sheet 24 wide; the outline cuts that corner off and the two lines at the end draw the
// turned-down flap.
void page(QPainter& p, const QRectF& r) {
    QPainterPath path;
    const qreal fold = r.width() * 0.3;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(QPen(kOutline, 2));
    p.setBrush(kPaper);
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

void lines(QPainter& p, const QRectF& r, int count) {
    p.setPen(QPen(kGray, 2));
    for (int i = 0; i < count; ++i) {
        // Dividing by count + 1 leaves equal gaps above, between and below the lines: two lines in
        // an area from 24 to 36 lie at 28 and 32.
        const qreal y = r.top() + r.height() * (i + 1) / (count + 1);
        p.drawLine(QPointF(r.left() + 4, y), QPointF(r.right() - 4, y));
    }
}

// The sign is sized from the radius, so it keeps its proportions: at radius 16 each arm reaches
// 8.8 units from the centre and the stroke is 7.2 wide. Without plus, just the horizontal stroke
// is drawn.
void badge(QPainter& p, const QColor& color, const QPointF& centre, qreal radius, bool plus) {
    p.setPen(QPen(color.darker(130), 1.5));
    p.setBrush(color);
    p.drawEllipse(centre, radius, radius);
    p.setPen(QPen(Qt::white, radius * 0.45, Qt::SolidLine, Qt::RoundCap));
    const qreal a = radius * 0.55;
    p.drawLine(centre + QPointF(-a, 0), centre + QPointF(a, 0));
    if (plus)
        p.drawLine(centre + QPointF(0, -a), centre + QPointF(0, a));
}

void arrow(QPainter& p, QPointF from, QPointF to, const QColor& color) {
    p.setPen(QPen(color, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    // d is the direction of the arrow with length 1 and n is perpendicular to it. The two ends
    // must differ, as the distance between them is the divisor.
    const QPointF d = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
    const QPointF n(-d.y(), d.x());
    // The tip lies 4 units beyond the end of the shaft and the base 6 units before it. From (12,
    // 34) to (12, 10), d is (0, -1) and n is (1, 0), which gives the tip (12, 6) and the base
    // corners (18, 16) and (6, 16).
    QPolygonF head{to + d * 4, to - d * 6 + n * 6, to - d * 6 - n * 6};
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPolygon(head);
}

// Paints the named picture in grid units; the caller has already set the scale. Later shapes cover
// earlier ones, so the order of the calls is part of each picture, and a pen or brush stays in
// force until the next one is set. A name that matches no branch paints nothing.
void draw(QPainter& p, const QString& name) {
    if (name == QLatin1String("new")) {
        page(p, QRectF(7, 3, 24, 32));
        badge(p, kGreen, QPointF(29, 29), 8, true);
    } else if (name == QLatin1String("open")) {
        p.setPen(QPen(kOutline, 2));
        p.setBrush(kYellow.darker(115));
        p.drawRect(QRectF(3, 9, 32, 24));
        p.drawRect(QRectF(3, 6, 13, 5));
        p.setBrush(kYellow);
        // The slanted front is painted last so that it hides the lower part of the folder's back.
        QPolygonF front{{3, 33}, {9, 16}, {38, 16}, {33, 33}};
        p.drawPolygon(front);
    } else if (name == QLatin1String("print")) {
        p.setPen(QPen(kOutline, 2));
        p.setBrush(kPaper);
        p.drawRect(QRectF(11, 4, 18, 12));
        p.setBrush(QColor(190, 190, 190));
        p.drawRoundedRect(QRectF(3, 14, 34, 15), 3, 3);
        p.setBrush(kPaper);
        // This sheet comes after the printer's body and covers its lower edge, so the paper seems
        // to come out of it.
        p.drawRect(QRectF(11, 24, 18, 12));
        lines(p, QRectF(11, 24, 18, 12), 2);
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawEllipse(QPointF(31, 19), 2, 2);
    } else if (name == QLatin1String("add")) {
        badge(p, kGreen, QPointF(20, 20), 16, true);
    } else if (name == QLatin1String("edit")) {
        page(p, QRectF(5, 3, 24, 32));
        lines(p, QRectF(5, 8, 20, 24), 3);
        p.setPen(QPen(kOutline, 1.5));
        p.setBrush(QColor(240, 150, 40));
        QPolygonF pencil{{18, 34}, {20, 27}, {34, 10}, {38, 14}, {24, 31}};
        p.drawPolygon(pencil);
    } else if (name == QLatin1String("delete")) {
        p.setPen(QPen(kRed, 7, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(9, 9), QPointF(31, 31));
        p.drawLine(QPointF(31, 9), QPointF(9, 31));
    } else if (name == QLatin1String("user")) {
        p.setPen(QPen(kBlue.darker(140), 2));
        p.setBrush(kBlue);
        p.drawEllipse(QPointF(20, 12), 8, 8);
        QPainterPath body;
        body.moveTo(5, 37);
        // The curve only approaches its control points: its top is at y = 24.25, halfway between x
        // = 5 and 35, which keeps the shoulders below the head, whose circle ends at 20.
        body.cubicTo(5, 20, 35, 20, 35, 37);
        body.closeSubpath();
        p.drawPath(body);
    } else if (name == QLatin1String("copy")) {
        page(p, QRectF(4, 3, 20, 26));
        // The second sheet must follow the first, as its white fill hides the corner it overlaps.
        page(p, QRectF(15, 11, 20, 26));
        lines(p, QRectF(15, 15, 16, 20), 3);
    } else if (name == QLatin1String("find")) {
        p.setPen(QPen(kOutline, 3));
        p.setBrush(QColor(210, 230, 250));
        p.drawEllipse(QPointF(16, 16), 11, 11);
        p.setPen(QPen(kOutline, 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(25, 25), QPointF(35, 35));
    } else if (name == QLatin1String("zoomin") || name == QLatin1String("zoomout")) {
        p.setPen(QPen(kOutline, 3));
        p.setBrush(QColor(210, 230, 250));
        p.drawEllipse(QPointF(16, 16), 11, 11);
        p.setPen(QPen(kOutline, 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(25, 25), QPointF(35, 35));
        p.setPen(QPen(kOutline, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10, 16), QPointF(22, 16));
        if (name == QLatin1String("zoomin"))
            p.drawLine(QPointF(16, 10), QPointF(16, 22));
    } else if (name == QLatin1String("wizard")) {
        p.setPen(QPen(kOutline, 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(6, 35), QPointF(24, 17));
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            const qreal r = i % 2 ? 4.5 : 11;
            // Ten points, 36 degrees apart, alternate between radius 11 and 4.5 to give five
            // spikes. Taking off a quarter turn puts the first point straight above the centre, at
            // (28, 1), since y grows downwards.
            const qreal a = M_PI / 5 * i - M_PI / 2;
            star << QPointF(28 + r * std::cos(a), 12 + r * std::sin(a));
        }
        p.setPen(QPen(kYellow.darker(140), 1.5));
        p.setBrush(kYellow);
        p.drawPolygon(star);
    } else if (name == QLatin1String("sort")) {
        arrow(p, QPointF(12, 34), QPointF(12, 10), kBlue);
        arrow(p, QPointF(28, 6), QPointF(28, 30), kGreen);
    } else if (name == QLatin1String("filter")) {
        p.setPen(QPen(kOutline, 2));
        p.setBrush(kBlue.lighter(150));
        QPolygonF funnel{{4, 6}, {36, 6}, {23, 21}, {23, 34}, {17, 37}, {17, 21}};
        p.drawPolygon(funnel);
    } else if (name == QLatin1String("reoccur")) {
        p.setPen(QPen(kGreen, 5, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock. The
        // arc runs from 60 to 330 degrees, and the arrowhead below sits at its 60 degree end,
        // beside the gap.
        p.drawArc(QRectF(7, 7, 26, 26), 60 * 16, 270 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        QPolygonF head{{22, 1}, {33, 8}, {22, 15}};
        p.drawPolygon(head);
    } else if (name == QLatin1String("calculator")) {
        p.setPen(QPen(kOutline, 2));
        p.setBrush(QColor(200, 200, 205));
        p.drawRoundedRect(QRectF(7, 2, 26, 36), 3, 3);
        p.setBrush(QColor(215, 235, 210));
        p.drawRect(QRectF(11, 6, 18, 8));
        p.setPen(Qt::NoPen);
        p.setBrush(kOutline);
        // The keys stand 7 units apart across and 6.5 down. The last one covers x 25 to 29.5 and y
        // 31 to 35, still inside the body, which ends at 33 and 38.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                p.drawRect(QRectF(11 + col * 7, 18 + row * 6.5, 4.5, 4));
    } else if (name == QLatin1String("help")) {
        p.setPen(QPen(kBlue.darker(140), 1.5));
        p.setBrush(kBlue);
        p.drawEllipse(QPointF(20, 20), 17, 17);
        QFont f;
        // A size in pixels follows the painter's scale like the other shapes; a point size would
        // also depend on the resolution of the device.
        f.setPixelSize(26);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(0, 0, kSize, kSize), Qt::AlignCenter, QStringLiteral("?"));
    }
}

// Draws a picture at whatever size and pixel density is asked for, so that
// toolbar pictures stay sharp on high-density screens.
class DrawnIconEngine : public QIconEngine {
public:
    explicit DrawnIconEngine(QString name) : name_(std::move(name)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // The move to the rectangle's corner comes before the scaling, so it is made in the
        // caller's units. A 20 x 20 rectangle then gives a scale of 0.5; one that isn't square
        // stretches the picture.
        painter->translate(rect.topLeft());
        painter->scale(rect.width() / qreal(kSize), rect.height() / qreal(kSize));
        if (mode == QIcon::Disabled)
            painter->setOpacity(0.35);
        draw(*painter, name_);
        // Gives the caller its painter back without the scale, opacity, pens and brushes set on
        // the way.
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // QIcon passes the size in device pixels already.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixmap is changed and returned.
            QPainter p(&pm);
            paint(&p, QRect(QPoint(0, 0), pm.size()), mode, state);
        }
        // Set after painting, so that the rectangle above counts device pixels. A pixmap of 48
        // pixels at scale 2 is filled completely and then shows as 24 units wide; with the ratio
        // set first, the picture would be drawn twice too large.
        pm.setDevicePixelRatio(scale);
        return pm;
    }

    // A drawing has no fixed sizes to choose from, so whatever size is asked for can be had.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new DrawnIconEngine(name_); }
    QString key() const override { return QStringLiteral("ledgerine-drawn"); }

private:
    QString name_;
};

// The desktop theme's name for a picture, where the theme has a standard one.
QString themeName(const QString& name) {
    static const QHash<QString, QString> names{
        {QStringLiteral("new"), QStringLiteral("document-new")},
        {QStringLiteral("open"), QStringLiteral("document-open")},
        {QStringLiteral("print"), QStringLiteral("document-print")},
        {QStringLiteral("add"), QStringLiteral("list-add")},
        {QStringLiteral("edit"), QStringLiteral("document-properties")},
        {QStringLiteral("delete"), QStringLiteral("edit-delete")},
        {QStringLiteral("copy"), QStringLiteral("edit-copy")},
        {QStringLiteral("find"), QStringLiteral("edit-find")},
        {QStringLiteral("sort"), QStringLiteral("view-sort-ascending")},
        {QStringLiteral("calculator"), QStringLiteral("accessories-calculator")},
        {QStringLiteral("help"), QStringLiteral("help-contents")},
        {QStringLiteral("zoomin"), QStringLiteral("zoom-in")},
        {QStringLiteral("zoomout"), QStringLiteral("zoom-out")},
    };
    // A name without an entry, such as "user" or "wizard", gives an empty text, which toolbar
    // takes as the sign to use the drawing.
    return names.value(name);
}

} // namespace

// The icon takes ownership of the engine and deletes it.
QIcon drawn(const QString& name) { return QIcon(new DrawnIconEngine(name)); }

QIcon toolbar(const QString& name) {
    const QString theme = themeName(name);
    return theme.isEmpty() ? drawn(name) : QIcon::fromTheme(theme, drawn(name));
}

QIcon builtInProgram() {
    // Has to come before the files are named, because the ":/icons" paths resolve only once the
    // resources are registered.
    initResources();
    QIcon icon;
    // Each size has a folder of its own, for example ":/icons/48/ledgerine.png", and the icon
    // picks the best match when it is shown.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1/ledgerine.png").arg(size), QSize(size, size));
    return icon;
}

QIcon program() { return QIcon::fromTheme(QStringLiteral("ledgerine"), builtInProgram()); }

QPixmap filterIndicator(bool on) {
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pm(QSize(16, 16) * dpr);
    // Here the ratio is set before painting, so the funnel is given in 16 x 16 units at any
    // density: at ratio 2 the pixmap has 32 x 32 pixels and the painter doubles the coordinates.
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kOutline, 1));
    p.setBrush(on ? QColor(230, 120, 30) : QColor(220, 220, 220));
    QPolygonF funnel{{1.5, 2}, {14.5, 2}, {9.5, 8}, {9.5, 14}, {6.5, 15}, {6.5, 8}};
    p.drawPolygon(funnel);
    return pm;
}

} // namespace AppIcons
