// Text typed into a cell: a date the writer recognises is a real day it can store and reads
// back as typed; a number is finite and made only of a number's characters.
#include "FuzzSupport.h"
#include "export/EnteredText.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = fuzzText(data, size);

    const std::optional<QDate> date = enteredText::isoDate(text);
    if (date) {
        require(date->isValid(), "a recognised date is a valid date");
        require(date->year() >= 1900, "a recognised date is in 1900 or later");
        require(date->toString(QStringLiteral("yyyy-MM-dd")) == text, "a recognised date reads back as typed");
    }

    const std::optional<double> number = enteredText::enteredNumber(text);
    if (number) {
        require(std::isfinite(*number), "a recognised number is finite");
        for (QChar c : text.trimmed())
            require(QStringLiteral("0123456789+-.eE").contains(c),
                    "a recognised number holds only digits, sign, point and exponent");
        require(!date, "no text is both a date and a number");
    }
    return 0;
}
