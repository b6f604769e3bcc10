#pragma once

#include <gtest/gtest.h>
#include <QObject>
#include <QString>
#include <QWidget>

// The child of `parent` (at any depth) of type T named `name`; a test failure and null
// when there is none.
template <typename T = QWidget>
T* NamedChild(const QObject& parent, const char* name) {
    T* child = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << "no child named " << name;
    return child;
}

template <typename T = QWidget>
T* NamedChild(const QObject* parent, const char* name) {
    return NamedChild<T>(*parent, name);
}
