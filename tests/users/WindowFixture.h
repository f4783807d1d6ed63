#pragma once

#include "UsersTestSupport.h"
#include "platform/IniFile.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/UiContext.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

// Windows shown through a scripted runner: each modal window takes the next
// script, which acts on it like a user; windows shown without a script are
// cancelled. The prompts answer from their own script.
struct WindowFixture : ::testing::Test {
    using Script = std::function<bool(QDialog&)>;

    TestDatabase t;
    IniFile settings{t.dir() + QStringLiteral("/ledgerine.ini")};
    ScriptedPrompts prompts;
    std::deque<Script> scripts;
    QStringList shownWindows;
    ScriptedModalRunner runner{[this](QDialog& d) {
        shownWindows << d.objectName();
        if (scripts.empty())
            return false;
        Script s = std::move(scripts.front());
        scripts.pop_front();
        return s(d);
    }};
    UiContext ui{prompts, runner, settings, Regional::defaults()};

    static void click(QDialog& d, const char* button) {
        QPushButton* b = d.findChild<QPushButton*>(QLatin1String(button));
        ASSERT_NE(b, nullptr) << button;
        b->click();
    }
    static void type(QDialog& d, const char* edit, const QString& text) {
        QLineEdit* e = d.findChild<QLineEdit*>(QLatin1String(edit));
        ASSERT_NE(e, nullptr) << edit;
        e->setText(text);
    }
    static QComboBox* combo(QDialog& d, const char* name) {
        return d.findChild<QComboBox*>(QLatin1String(name));
    }
    // A user dialog filled and confirmed.
    static Script enterUser(const QString& name, const QString& password, const QString& retype) {
        return [=](QDialog& d) {
            type(d, "edtUser", name);
            type(d, "edtPassword", password);
            type(d, "edtRetype", retype);
            click(d, "OkBtn");
            return false;
        };
    }
};
