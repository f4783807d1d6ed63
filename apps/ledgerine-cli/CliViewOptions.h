#pragma once

#include "app/RegisterFilter.h"
#include "data/RegisterView.h"

#include <QString>
#include <memory>

struct CliContext;

// The register view's --sort SETTING and --filter COLUMN=VALUE options, as the
// sort and filter dialogs would set them.
struct ViewOptions {
    QString sort;
    RegisterFilter::Entries entries;

    // Takes one option and its value; false (the reason written) when the
    // value is not understood.
    bool read(CliContext& c, const QString& option, const QString& value);
    // The sorted and filtered view of the file; null (the reason written) when
    // a filter value is not understood.
    std::unique_ptr<RegisterView> open(CliContext& c, const QString& fileId) const;
};
