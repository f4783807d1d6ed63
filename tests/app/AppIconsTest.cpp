#include "platform/ui/AppIcons.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// The program's icon is built in, in every size the desktop asks for, so the
// window and tray show it also where no theme has it.
TEST(AppIcons, ProgramIconIsBuiltInAtEverySize) {
    const QIcon icon = AppIcons::builtInProgram();
    const QList<QSize> sizes = icon.availableSizes();
    for (int s : {16, 22, 24, 32, 48, 64, 128, 256}) {
        EXPECT_TRUE(sizes.contains(QSize(s, s))) << s;
        const QImage image = icon.pixmap(QSize(s, s)).toImage();
        EXPECT_EQ(image.size(), QSize(s, s)) << s;
        // Not a blank square: the centre is painted.
        EXPECT_GT(qAlpha(image.pixel(s / 2, s / 2)), 0) << s;
    }
    EXPECT_FALSE(AppIcons::program().isNull());
}

// Drawn pictures are painted at the screen's density, not scaled up from a
// small bitmap, so they stay sharp on a high-density screen.
TEST(AppIcons, DrawnPicturesArePaintedAtTheAskedDensity) {
    const QIcon icon = AppIcons::drawn(QStringLiteral("add"));
    for (qreal dpr : {1.0, 2.0, 3.0}) {
        const QPixmap pm = icon.pixmap(QSize(27, 27), dpr);
        EXPECT_EQ(pm.size(), QSize(27, 27) * dpr) << dpr;
        EXPECT_EQ(pm.devicePixelRatio(), dpr) << dpr;
    }
    // A sharp edge: at three times the density the edge of the disc goes
    // from empty to solid within a few device pixels.
    const QImage big = icon.pixmap(QSize(40, 40), 3.0).toImage();
    int partial = 0;
    for (int x = 0; x < big.width() / 2; ++x) {
        const int a = qAlpha(big.pixel(x, big.height() / 2));
        if (a > 0 && a < 255)
            ++partial;
    }
    EXPECT_LE(partial, 3);
    // A disabled button's picture is faded, not the same.
    EXPECT_NE(icon.pixmap(QSize(27, 27), 1.0, QIcon::Disabled).toImage(),
              icon.pixmap(QSize(27, 27), 1.0).toImage());
}

} // namespace
