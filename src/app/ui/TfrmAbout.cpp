/*
 * Builds a small fixed-size dialog entirely in its constructor: an icon beside a column of labels
 * for the program name, version, web link and data directory, with a Close button below. The
 * widgets and nested layouts end up owned by the dialog, so Qt deletes them with it. Close is the
 * default button and ends the dialog through accept().
 */
#include "app/ui/TfrmAbout.h"

#include "app/UpdateCheck.h"
#include "platform/ui/AppIcons.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAbout::TfrmAbout(const QString& dataDirectory, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* picture = new QLabel(this);
    picture->setPixmap(AppIcons::program().pixmap(64, 64));
    picture->setAlignment(Qt::AlignTop);

    auto* name = new QLabel(QStringLiteral("Ledgerine"), this);
    QFont big = name->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    name->setFont(big);

    auto* version = new QLabel(u"Version " + UpdateCheck::currentVersion(), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    // A single arg() call replaces both %1 marks, so the link target and the visible text are the
    // same address.
    auto* site = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(webSite()), this);
    site->setObjectName(QStringLiteral("lblWebSite"));
    site->setOpenExternalLinks(true);
    site->setTextInteractionFlags(Qt::TextBrowserInteraction);
    auto* data = new QLabel(u"Data: " + QDir::toNativeSeparators(dataDirectory), this);
    data->setObjectName(QStringLiteral("lblData"));
    data->setTextInteractionFlags(Qt::TextSelectableByMouse);

    btnClose_ = new QPushButton(QStringLiteral("&Close"), this);
    btnClose_->setObjectName(QStringLiteral("btnClose"));
    btnClose_->setDefault(true);
    connect(btnClose_, &QPushButton::clicked, this, &QDialog::accept);

    auto* text = new QVBoxLayout;
    text->addWidget(name);
    text->addWidget(version);
    text->addWidget(site);
    text->addSpacing(8);
    text->addWidget(data);
    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    top->addSpacing(12);
    top->addLayout(text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnClose_);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addSpacing(12);
    all->addLayout(buttons);

    // Fixed size, centred over the main window.
    adjustSize();
    // The width never drops below 360: a natural width of 300 becomes 360, while 420 stays 420.
    // Centring comes afterwards because rect() must already have the final size.
    setFixedSize(qMax(width(), 360), height());
    if (parent)
        move(parent->geometry().center() - rect().center());
}
