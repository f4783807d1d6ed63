// render TEMPLATE.json --out FILE [--data DIR] [--user NAME] [--file NAME]: renders a
// report description against the database (its datasets' SQL run read-only) and
// writes it through the export filter that FILE's extension names (.pdf, .xml,
// .xlsx, .htm, .wmf, .csv, .txt, .rtf). The parameters :UserID and :FileID take
// the user and the register file.
#include "CliCommand.h"
#include "CliContext.h"
#include "CliReportOutput.h"
#include "CliSession.h"

#include "data/DataStore.h"
#include "printing/report/ReportError.h"
#include "printing/report/ReportJob.h"
#include "printing/report/ReportTemplate.h"
#include "printing/report/exporters/ExportError.h"

namespace {

const QString kRenderUsage = QStringLiteral("render TEMPLATE.json --out FILE.pdf|.xml|.xlsx|.htm|.wmf|"
                                      ".csv|.txt|.rtf [--data DIR --user NAME --file NAME]");

bool needs(const ReportDescription& d, const QString& parameter) {
    for (const ReportDataset& ds : d.datasets)
        if (ds.sql.join(u'\n').contains(parameter, Qt::CaseInsensitive))
            return true;
    return false;
}

int runRender(CliContext& c, const QStringList& args) {
    QString templatePath, out, fileName;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--out") && hasValue)
            out = args[++i];
        else if (a == QLatin1String("--file") && hasValue)
            fileName = args[++i];
        else if (a == QLatin1String("--data") && hasValue)
            c.dataDir = args[++i];
        else if (a == QLatin1String("--user") && hasValue)
            c.userName = args[++i];
        else if (a.startsWith(QLatin1String("--")) || !templatePath.isEmpty())
            return c.usage(kRenderUsage);
        else
            templatePath = a;
    }
    if (templatePath.isEmpty() || out.isEmpty())
        return c.usage(kRenderUsage);
    const ReportExporter* filter = requireExportFilter(c, out);
    if (!filter)
        return CliFailed;
    try {
        ReportDescription description = ReportTemplate::load(templatePath);
        QVariantMap parameters;
        const bool wantsFile = needs(description, QStringLiteral(":FileID"));
        if (wantsFile || needs(description, QStringLiteral(":UserID"))) {
            const auto userId = requireUser(c);
            if (!userId)
                return CliFailed;
            parameters.insert(QStringLiteral("UserID"), *userId);
            if (wantsFile) {
                const auto fileId = requireFile(c, *userId, fileName);
                if (!fileId)
                    return CliFailed;
                parameters.insert(QStringLiteral("FileID"), *fileId);
            }
        } else {
            c.database(); // a new data directory gets its database first
        }
        const auto source =
            ReportDataSource::open(c.dataDir, DataStore::tablePassword(c.settings));
        const auto job =
            ReportJob::run(std::move(description), *source, parameters, {}, c.regional);
        return writeReport(c, *job, *filter, out);
    } catch (const ReportError& e) {
        return c.fail(e.message());
    } catch (const ExportError& e) {
        return c.fail(e.message());
    }
}

const CliRegistration renderRegistration(QStringLiteral("render"), {kRenderUsage, runRender});

} // namespace
