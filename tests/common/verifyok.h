#pragma once
// QVERIFY_OK(result): the test fails unless a Result (error/result.h) holds a
// value or, for Result<void>, no error; the failure shows the error's message.
//
//   QVERIFY_OK(pargen::write(configuration, values));

#include <QtTest>

#define QVERIFY_OK(result)                                                                         \
    do {                                                                                           \
        const auto& verifiedResult_ = (result);                                                    \
        QVERIFY2(verifiedResult_.ok(),                                                             \
                 verifiedResult_.ok() ? "" : qPrintable(verifiedResult_.error().message()));       \
    } while (false)

// The message of a Result's error; empty when it holds none.
template <class R>
QString errorText(const R& result)
{
    return result.ok() ? QString() : result.error().message();
}

// The text number of a check's failure; -1 when it passed (or failed with a
// literal text).
template <class R>
int textNumberOf(const R& result)
{
    return result.ok() ? -1 : result.error().textNumber;
}
