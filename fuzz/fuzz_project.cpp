// Arbitrary bytes as a project file, through everything a load does: the
// value lookup and number readings of the input section, the engine fed with
// those inputs, then the engine's results section.

#include "projectfile.h"
#include "reducer.h"

#include <QLoggingCategory>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The cable winding logs every layer; a deep drum would drown the fuzzer's output.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The bytes as a read of a file gives them; what is above the size limit
    // never gets this far.
    if (qint64(size) > projectSizeLimit)
        return 0;
    const QString text =
        projectText(QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size)));
    Reducer reducer;
    reducer.loadProject(loadProjectInputs(text), text);
    return 0;
}
