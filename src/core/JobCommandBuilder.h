#pragma once
// The conversion job's command line builder, as the job sees it (TCustomProc implements it).

#include "core/CommandLine.h"

#include <string>

namespace clavenor {

class IJobCommandBuilder {
public:
    virtual ~IJobCommandBuilder() = default;
    // Builds the run of one source file (its full path, as the row holds it): the line and
    // the record it was made from. The line is empty when the output type has no known
    // form. May throw: the error ends the job and reaches the general error display.
    virtual TBuiltCommandLine BuildCommandLine(const std::string& sourcePath) = 0;
};

} // namespace clavenor
