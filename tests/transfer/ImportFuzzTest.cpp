/*
 * Damages statement fixtures in five random ways and feeds each result to the import reader. Each
 * of the 400 rounds picks a fixture in turn, mangles its bytes, writes them to a temporary file
 * and reads that back. A reading may fail with a message, but its table must have the posting
 * columns, and each date or amount in it must be empty or parse under the same regional settings.
 */
#include "ImportTestSupport.h"
#include "platform/RegionalText.h"
#include "transfer/ReaderText.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

using namespace importtest;

// Truncated, corrupted, binary and absurd files: every reading ends with a table
// or a message, and every cell that comes through can be posted.
TEST(ImportFuzz, MangledFilesNeverCrashAndPassOnlyReadableCells) {
    const char* seeds[] = {
        "qif-account-blocks-and-options.qif",
        "qif-without-type-line.qif",
        "qif-windows-1252.qif",
        "qif-stops-at-bad-amount.qif",
        "ofx-line-form-several-statements.ofx",
        "ofx-xml-form.ofx",
        "ofx-elements-on-one-line.ofx",
        "ofc-statement.ofc",
    };
    // Some of these sit on number limits: -922337203685477.5808 is the lowest 64-bit integer
    // counted in ten-thousandths, and -2147483649 is one below the 32-bit range. The last entry
    // gives its length because it starts with zero bytes, where a plain string would end.
    const QByteArray absurd[] = {
        "T99999999999999999999999\n",
        "T-922337203685477.5808\n",
        "D99/99/9999\n",
        "D00000000\n",
        "N-2147483649\n",
        "N2147483647\n",
        "T-.\n",
        "^\n^\n^\n",
        "!Account\n",
        "!Option:AutoSwitch\n",
        "<TRNAMT>-1e999\n",
        "<TRNAMT>-92233720368547758.07\n",
        "<DTPOSTED>9\n",
        "<DTPOSTED>00000000\n",
        "</STMTTRN>\n",
        "<NAME></NAME></NAME>\n",
        "<<<>>></\n",
        QByteArray("\0\0\xff\xfe\n", 5),
    };
    const Regional r = regional("mm/dd/yyyy");
    // A fixed seed makes the run repeatable, so the number in a failure message leads back to the
    // same file. One draw more or less changes all files after it.
    std::mt19937 rng(20240315);
    // A number from 0 to n - 1, or 0 when n is not positive, since the distribution needs a range
    // that is not reversed.
    const auto below = [&rng](qsizetype n) {
        return n <= 0 ? qsizetype(0)
                      : qsizetype(std::uniform_int_distribution<qsizetype>(0, n - 1)(rng));
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int failures = 0;
    for (int i = 0; i < 400; ++i) {
        const char* seed = seeds[i % std::size(seeds)];
        QByteArray bytes = fixtureBytes(seed);
        // A fixture that could not be read would leave nothing to mangle, and overwriting bytes
        // below needs at least one.
        ASSERT_FALSE(bytes.isEmpty()) << seed;
        switch (below(5)) {
        case 0:
            bytes.truncate(below(bytes.size()));
            break;
        case 1:
            for (qsizetype k = below(20) + 1; k > 0; --k)
                bytes[below(bytes.size())] = char(below(256));
            break;
        case 2:
            // One to four of the absurd lines go in at any offset, the very end included, so they
            // can also split a line in two.
            for (qsizetype k = below(4) + 1; k > 0; --k)
                bytes.insert(below(bytes.size() + 1), absurd[below(std::size(absurd))]);
            break;
        case 3:
            bytes.resize(below(4096));
            for (char& c : bytes)
                c = char(below(256));
            break;
        default: {
            // Cuts a stretch from the middle, then puts up to 63 random bytes at an unrelated
            // place.
            const qsizetype at = below(bytes.size());
            bytes.remove(at, below(bytes.size() - at));
            QByteArray junk(below(64), '\0');
            for (char& c : junk)
                c = char(below(256));
            bytes.insert(below(bytes.size() + 1), junk);
        }
        }
        // Keeps the extension of the seed, giving names such as "mangled0.qif".
        const QString path = dir.filePath(QStringLiteral("mangled%1").arg(i) +
                                          s(seed).mid(s(seed).lastIndexOf(u'.')));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();

        const ImportReadResult result = readImportFile(path, options(r));
        failures += result.ok() ? 0 : 1;
        // Checked for failed readings too, as are the rows that came through before the error.
        ASSERT_EQ(result.table.columnCount(), StagingTable::PostColumnCount) << path.toStdString();
        for (const QStringList& row : result.table.rows()) {
            ASSERT_EQ(row.size(), StagingTable::PostColumnCount);
            const QString& date = row[StagingTable::PostDate];
            EXPECT_TRUE(date.isEmpty() || RegionalText::parseDate(date, r))
                << seed << " #" << i << " date " << date.toStdString();
            for (int c : {int(StagingTable::PostDeposit), int(StagingTable::PostWithdraw)}) {
                EXPECT_TRUE(row[c].isEmpty() || ReaderText::readAmount(row[c], r))
                    << seed << " #" << i << " amount " << row[c].toStdString();
            }
        }
    }
    // The mangling must actually reach the conversions.
    EXPECT_GT(failures, 20);
}
