#include "FakePlatform.h"
#include "PimboloApplication.h"

#include <QtTest>

#include <stdexcept>

namespace {

// An object whose event handling fails with an error nobody catches.
class Failing : public QObject
{
public:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            throw std::runtime_error("picture list broken");
        return QObject::event(e);
    }
};

} // namespace

// An error that nothing in the program catches is shown with what failed and where, and the
// program carries on.
class TestUncaughtError : public QObject
{
    Q_OBJECT

private slots:
    void errorIsShownAndTheProgramGoesOn()
    {
        ScopedFakePlatform platform;
        Failing failing;
        failing.setObjectName(QStringLiteral("Spielbrett"));
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(&failing, &event);
        QCOMPARE(platform->messages.size(), 1);
        QVERIFY(platform->messages[0].contains(QStringLiteral("picture list broken")));
        QVERIFY(platform->messages[0].contains(QStringLiteral("Spielbrett")));

        // Still running: events are delivered as before.
        QEvent again(QEvent::User);
        QCoreApplication::sendEvent(&failing, &again);
        QCOMPARE(platform->messages.size(), 2);
    }
};

int main(int argc, char** argv)
{
    PimboloApplication application(argc, argv);
    TestUncaughtError test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_uncaught_error.moc"
