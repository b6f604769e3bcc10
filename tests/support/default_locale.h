#pragma once

#include <QLocale>

// Makes `locale` the default locale (the one QLocale() gives) for the life of the object,
// so that what the program under test does by the user's language does not depend on the
// language of the machine the tests run on.
class DefaultLocale {
public:
    explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(saved_); }
    DefaultLocale(const DefaultLocale&) = delete;
    DefaultLocale& operator=(const DefaultLocale&) = delete;

private:
    QLocale saved_;
};
