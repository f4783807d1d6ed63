#pragma once

#include "engine/EngineError.h"
#include "printing/numwords/NumWordsError.h"
#include "printing/report/ReportError.h"
#include "printing/report/exporters/ExportError.h"

#include <QString>
#include <optional>
#include <utility>

// A check print or template change can fail in its template, in spelling an
// amount, in the database or in writing its file; each failure carries a
// message the user reads as it stands, so callers need only that message.
namespace PrintFailure {

// Runs work; the failure's message, or none when it went through.
template <class Work> std::optional<QString> messageOf(Work&& work) {
    try {
        std::forward<Work>(work)();
    } catch (const ReportError& e) {
        return e.message();
    } catch (const NumWordsError& e) {
        return e.message();
    } catch (const EngineError& e) {
        return e.message();
    } catch (const ExportError& e) {
        return e.message();
    }
    return std::nullopt;
}

} // namespace PrintFailure
