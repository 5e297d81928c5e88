// The editor's tests run inside one QApplication, made before the shared
// test main runs the tests (which points the registry at a temporary folder).

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#define main runSharedTestMain
#include "test_main.cpp"
#undef main

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    return runSharedTestMain(argc, argv);
}
