#pragma once

#include <QMap>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QTextBrowser;
class QSplitter;

// The help viewer: the help pages shipped with the program, with a keyword
// index gathered from the pages' "keywords" meta tags.
class TfrmHelp : public QWidget {
    Q_OBJECT
public:
    TfrmHelp(const QString& helpDirectory, QWidget* parent = nullptr);

    static QString contentsPage() { return QStringLiteral("index.html"); }
    bool hasPages() const;

    void showContents();
    // The keyword search with the given key (empty: the whole index).
    void showSearch(const QString& key = QString());

    QTextBrowser* browser() const { return browser_; }
    QListWidget* keywordList() const { return keywords_; }
    QLineEdit* searchBox() const { return search_; }
    // keyword -> page
    const QMultiMap<QString, QString>& index() const { return index_; }

private:
    void showOverParent();
    void buildIndex();
    void filter(const QString& key);
    void openKeyword();

    QString dir_;
    QTextBrowser* browser_;
    QWidget* searchPane_;
    QLineEdit* search_;
    QListWidget* keywords_;
    QMultiMap<QString, QString> index_;
    bool placed_ = false;
};
