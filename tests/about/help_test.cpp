/*
 * Checks that HilfeAnzeigen makes the same help viewer call on the platform each time, and that it
 * turns a failure there into one message.
 */
#include "mdl_Hilfe.h"

#include "fake_platform.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(HilfeAnzeigen, MakesTheSameViewerCallEachTime) {
    platform::FakePlatform fake;
    platform::PlatformScope scope(fake);
    mdl_Hilfe::HilfeAnzeigen(u"/opt/addins/kxvbazettelwart.chm", 0);
    mdl_Hilfe::HilfeAnzeigen(u"/opt/addins/kxvbazettelwart.chm", 0);
    const platform::HtmlHelpCall expected{0, u"/opt/addins/kxvbazettelwart.chm", platform::HH_DISPLAY_TOPIC, 0};
    EXPECT_EQ(fake.shellServices.helpCalls, (std::vector<platform::HtmlHelpCall>{expected, expected}));
    EXPECT_TRUE(fake.messages.empty());
}

TEST(HilfeAnzeigen, AFailingViewerCallGetsTheStandardReport) {
    platform::FakePlatform fake;
    platform::PlatformScope scope(fake);
    // Makes the fake's viewer call fail with 429. HilfeAnzeigen has to catch that itself, since an
    // escaping exception would end the test before the message is counted.
    fake.shellServices.failHtmlHelpWith = 429;
    mdl_Hilfe::HilfeAnzeigen(u"x.chm", 0);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, u"Ein Fehler ist aufgetreten: \r\nModul mdl_Hilfe\r\nProzedur: HilfeAnzeigen\r\n"
                                     u"Fehler-Nr.: 429\r\nObjekterstellung durch ActiveX-Komponente nicht möglich");
}

}  // namespace
