#pragma once

#include "printing/report/RenderedPage.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace reporttest {

// Texts written as plain literals.
inline QStringList strings(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* s : list)
        out << QString::fromUtf8(s);
    return out;
}

// The texts of a rendered report's items of one band kind, in drawing order.
inline QStringList texts(const RenderedReport& report, BandKind band) {
    QStringList out;
    for (const RenderedPage& page : report.pages)
        for (const PageItem& item : page.items)
            if (item.kind == PageItem::Kind::Text && item.band == band)
                out << item.text;
    return out;
}

// Runs a reader program; its standard output, or a failure.
inline QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Every needle in haystack, each after the one before.
inline void expectInOrder(const QString& haystack, const QStringList& needles) {
    qsizetype at = 0;
    for (const QString& n : needles) {
        const qsizetype found = haystack.indexOf(n, at);
        EXPECT_GE(found, 0) << "missing in order: " << n.toStdString() << "\nin:\n"
                            << haystack.toStdString();
        if (found < 0)
            return;
        at = found + n.size();
    }
}

} // namespace reporttest
