// The note of the state of a list that recovered edits were made on, as a
// later run reads it from the data folder: any bytes are read without a
// crash, and a state that is taken reads back the same from its own text.

#include "platform/ui/document.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using State = platform::Document::FileState;
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<State> state = State::fromText(text);
    if (!state)
        return 0;
    const std::optional<State> again = State::fromText(state->toText());
    if (!again || again->toText() != state->toText())
        std::abort();
    return 0;
}
