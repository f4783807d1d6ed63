/*
 * Drives the bank details dialog through scripts, callbacks that act on a window once it has
 * opened, and then reads the stored record back to see what the clicks did. Each test queues its
 * scripts before it runs the window; a script pushed while another is running serves the next
 * window to open. Refusals show up in the fixture's list of prompts, so the tests check both the
 * messages and the database.
 */
#include "WindowFixture.h"
#include "users/BankDetails.h"
#include "users/FileStore.h"
#include "users/ui/TfrmBankDetails.h"
#include "users/ui/TfrmFiles.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

struct BankDetailsWindowTest : WindowFixture {
    QString ann = t.addUser(QStringLiteral("Ann"));
    QString file = t.addFile(ann, QStringLiteral("Operating"));
    BankDetailsStore store{t.db()};

    static QString text(QDialog& d, const char* edit) {
        return d.findChild<QLineEdit*>(QLatin1String(edit))->text();
    }
};

TEST_F(BankDetailsWindowTest, NumbersShowMaskedKeepWhenLeftAndWrongCheckDigitIsRefused) {
    BankDetails b;
    b.holder = QStringLiteral("Ann Smith");
    b.routingNumber = QStringLiteral("021000021");
    b.accountNumber = QStringLiteral("000123456789");
    store.save(file, b);

    scripts.push_back([](QDialog& d) {
        // Masking keeps the last four characters and the full length: nine digits give five stars
        // and "0021".
        EXPECT_EQ(text(d, "edtRouting"), QStringLiteral("*****0021"));
        EXPECT_EQ(text(d, "edtAccount"), QStringLiteral("********6789"));
        type(d, "edtBankName", QStringLiteral("First Bank"));
        // Routing numbers carry a checksum with the weights 3, 7, 1 repeated, and the sum must be
        // a multiple of 10. Here it is 14 + 1 + 7 + 2 = 24, so OK is refused; 011000015 below
        // gives 7 + 1 + 7 + 5 = 20 and passes.
        type(d, "edtRouting", QStringLiteral("021000012"));
        click(d, "OkBtn"); // refused: stays open
        EXPECT_TRUE(d.isVisible() || d.result() != QDialog::Accepted);
        type(d, "edtRouting", QStringLiteral("011000015"));
        click(d, "OkBtn");
        return false;
    });
    EXPECT_TRUE(TfrmBankDetails::run(ui, t.db(), file, nullptr));
    EXPECT_EQ(prompts.shown, QStringList{BankNumbers::RoutingRefused});
    const BankDetails stored = store.load(file);
    EXPECT_EQ(stored.bankName, QStringLiteral("First Bank"));
    EXPECT_EQ(stored.routingNumber, QStringLiteral("011000015"));
    EXPECT_EQ(stored.accountNumber, QStringLiteral("000123456789")); // left as shown
}

TEST_F(BankDetailsWindowTest, FilePropertiesOpenTheBankDetails) {
    // The scripts nest as the windows do: each one is pushed just before the click that opens its
    // window.
    scripts.push_back([this](QDialog& list) {
        scripts.push_back([this](QDialog& properties) {
            scripts.push_back([](QDialog& bank) {
                type(bank, "edtAccount", QStringLiteral("55-1234"));
                click(bank, "OkBtn");
                return false;
            });
            auto* button = properties.findChild<QPushButton*>(QStringLiteral("btnBank"));
            EXPECT_FALSE(button->isHidden());
            button->click();
            click(properties, "CancelBtn");
            return false;
        });
        static_cast<TfrmFiles&>(list).btnEditClick();
        click(list, "CancelBtn");
        return false;
    });
    TfrmFiles::run(ui, t.db(), ann, file, file, nullptr);
    EXPECT_EQ(store.load(file).accountNumber, QStringLiteral("55-1234"));
}

} // namespace
