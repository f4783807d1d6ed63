#pragma once

#include "platform/ProductInfo.h"

#include <QDialog>

class QPushButton;

// "About": the program's name, its version, the web site and the data
// directory in use.
class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    TfrmAbout(const QString& dataDirectory, QWidget* parent = nullptr);

    static QString webSite() { return ProductInfo::webSite(); }

private:
    QPushButton* btnClose_;
};
