// The steps the program skips on an error (continue-on-error) report it on a
// logging category; a widget test fails on any such error it did not list as
// expected.
#pragma once

#include <QByteArray>
#include <QList>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>
#include <initializer_list>

namespace tbtest {

// The steps the program skips on an error (continue-on-error) report it on a
// logging category; a test fails on any such error it did not list as
// expected. One watcher per test program.
class SkippedSteps {
  public:
    static SkippedSteps& instance() {
        static SkippedSteps watcher;
        return watcher;
    }

    // From now on nothing is expected, and reports are collected.
    void start() {
        if (!installed_) {
            QLoggingCategory::setFilterRules(QStringLiteral("tackbloom.skipped.info=true"));
            next_ = qInstallMessageHandler(&SkippedSteps::handle);
            installed_ = true;
        }
        expected_.clear();
        unexpected_.clear();
    }

    // The errors this test expects a step to skip on, e.g. 52 for a note
    // whose file does not exist yet.
    void expect(std::initializer_list<int> numbers) { expected_ += QList<int>(numbers); }

    // The reports nobody expected, one per line; empty when there were none.
    QString takeUnexpected() {
        const QString all = unexpected_.join(u'\n');
        unexpected_.clear();
        return all;
    }

  private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        SkippedSteps& self = instance();
        if (context.category && qstrcmp(context.category, "tackbloom.skipped") == 0) {
            static const QRegularExpression number(QStringLiteral("^error (\\d+) "));
            const auto m = number.match(text);
            if (!m.hasMatch() || !self.expected_.contains(m.captured(1).toInt()))
                self.unexpected_ << text;
            return;
        }
        if (self.next_) self.next_(type, context, text);
    }

    bool installed_ = false;
    QtMessageHandler next_ = nullptr;
    QList<int> expected_;
    QStringList unexpected_;
};

inline void expectSkipped(std::initializer_list<int> numbers) {
    SkippedSteps::instance().expect(numbers);
}

// Fails the running test when a step was skipped on an error it did not expect.
inline void checkNoUnexpectedSkips() {
    const QString unexpected = SkippedSteps::instance().takeUnexpected();
    QVERIFY2(unexpected.isEmpty(),
             qPrintable(QStringLiteral("skipped steps nobody expected:\n") + unexpected));
}

} // namespace tbtest
