/*
 * Shows local HTML pages in a browser next to a keyword list. The constructor reads the pages once
 * to fill index_, filter() lists the keywords that match the search box, and openKeyword() loads
 * the page of the selected one. showContents() and showSearch() are the two ways to open the
 * window; they differ in whether the search pane is visible and share showOverParent() for placing
 * it.
 */
#include "app/ui/TfrmHelp.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSplitter>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

TfrmHelp::TfrmHelp(const QString& helpDirectory, QWidget* parent)
    : QWidget(parent, Qt::Window), dir_(helpDirectory) {
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Ledgerine Help"));
    resize(760, 560);

    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("helpBrowser"));
    browser_->setSearchPaths({dir_});
    browser_->setOpenExternalLinks(true);

    searchPane_ = new QWidget(this);
    search_ = new QLineEdit(searchPane_);
    search_->setObjectName(QStringLiteral("edtSearch"));
    search_->setPlaceholderText(QStringLiteral("Type a keyword"));
    search_->setClearButtonEnabled(true);
    keywords_ = new QListWidget(searchPane_);
    keywords_->setObjectName(QStringLiteral("lstKeywords"));
    auto* paneLayout = new QVBoxLayout(searchPane_);
    paneLayout->setContentsMargins(0, 0, 0, 0);
    paneLayout->addWidget(new QLabel(QStringLiteral("&Keyword:"), searchPane_));
    paneLayout->addWidget(search_);
    paneLayout->addWidget(keywords_, 1);
    // Item 0 is the keyword label added first above. Putting another widget before it would make
    // this cast wrong.
    static_cast<QLabel*>(paneLayout->itemAt(0)->widget())->setBuddy(search_);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(searchPane_);
    splitter->addWidget(browser_);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 540});

    auto* bar = new QToolBar(this);
    QAction* back = bar->addAction(QStringLiteral("Back"), browser_, &QTextBrowser::backward);
    QAction* forward =
        bar->addAction(QStringLiteral("Forward"), browser_, &QTextBrowser::forward);
    // There is no history yet, so both start disabled; the browser's signals switch them from here
    // on.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    bar->addAction(QStringLiteral("Contents"), this, &TfrmHelp::showContents);
    // The lambda calls showSearch() with its default empty key, which a direct connection could
    // not supply.
    bar->addAction(QStringLiteral("Search"), this, [this] { showSearch(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(bar);
    layout->addWidget(splitter, 1);

    connect(search_, &QLineEdit::textChanged, this, &TfrmHelp::filter);
    connect(search_, &QLineEdit::returnPressed, this, &TfrmHelp::openKeyword);
    connect(keywords_, &QListWidget::itemActivated, this, &TfrmHelp::openKeyword);

    // The index must be filled before the first filter() call, or the list would start empty.
    buildIndex();
    filter(QString());
}

bool TfrmHelp::hasPages() const { return QFile::exists(dir_ + u'/' + contentsPage()); }

void TfrmHelp::buildIndex() {
    // Matches only when name comes directly before content and both values are in double quotes.
    // The case of the letters does not matter.
    static const QRegularExpression meta(
        QStringLiteral("<meta\\s+name=\"keywords\"\\s+content=\"([^\"]*)\""),
        QRegularExpression::CaseInsensitiveOption);
    const QStringList pages = QDir(dir_).entryList({QStringLiteral("*.html")}, QDir::Files);
    for (const QString& page : pages) {
        QFile f(dir_ + u'/' + page);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // Only the first 8192 bytes are searched, so the keywords tag has to stand near the top of
        // a page. Pages without it are left out of the index but can still be reached by links.
        const auto m = meta.match(QString::fromUtf8(f.read(8192)));
        if (!m.hasMatch())
            continue;
        // A content of "loan, rate" files the page under both "loan" and "rate".
        for (const QString& k : m.captured(1).split(u',', Qt::SkipEmptyParts))
            index_.insert(k.trimmed(), page);
    }
}

void TfrmHelp::filter(const QString& key) {
    keywords_->clear();
    const QString k = key.trimmed();
    QStringList shown;
    // A keyword used by several pages occurs once per page in the map, so the contains() test
    // keeps it from being listed twice. An empty key lets all keywords through.
    for (auto it = index_.cbegin(); it != index_.cend(); ++it)
        if ((k.isEmpty() || it.key().contains(k, Qt::CaseInsensitive)) &&
            !shown.contains(it.key()))
            shown << it.key();
    shown.sort(Qt::CaseInsensitive);
    keywords_->addItems(shown);
    // Selecting the first row lets Enter in the search box open a page straight away.
    if (keywords_->count() > 0)
        keywords_->setCurrentRow(0);
}

void TfrmHelp::openKeyword() {
    QListWidgetItem* item = keywords_->currentItem();
    if (!item)
        return;
    // For a keyword with several pages, value() gives the one inserted last.
    const QString page = index_.value(item->text());
    if (!page.isEmpty())
        browser_->setSource(QUrl::fromLocalFile(dir_ + u'/' + page));
}

void TfrmHelp::showOverParent() {
    // Centred only the first time, so a window the user has moved stays where it was put.
    if (!placed_ && parentWidget()) {
        placed_ = true;
        move(parentWidget()->window()->geometry().center() - rect().center());
    }
    show();
}

void TfrmHelp::showContents() {
    searchPane_->setVisible(false);
    browser_->setSource(QUrl::fromLocalFile(dir_ + u'/' + contentsPage()));
    showOverParent();
    raise();
    activateWindow();
}

void TfrmHelp::showSearch(const QString& key) {
    searchPane_->setVisible(true);
    search_->setText(key);
    // setText() sends textChanged only if the text differs, so the list is filtered here
    // explicitly as well.
    filter(key);
    // A page that is already open stays; the contents page is loaded only into an empty browser.
    if (browser_->source().isEmpty())
        browser_->setSource(QUrl::fromLocalFile(dir_ + u'/' + contentsPage()));
    showOverParent();
    raise();
    activateWindow();
    search_->setFocus();
}
