#include "platform/sys/boundary.h"
#include "platform/sys/systemlog.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <stdexcept>

TEST(Boundary, AnExceptionIsReportedAndGoesNoFurther)
{
    QStringList log;
    systemlog::setSink([&](const std::string& line) { log.append(QString::fromStdString(line)); });
    const bool finished = boundary::guarded("Timer1_Action", [] { throw std::runtime_error("function not found: GetWaterfallProgress"); });
    const bool unknown = boundary::guarded("a post", [] { throw 7; });
    int ran = 0;
    const bool normal = boundary::guarded("an event", [&] { ++ran; });
    systemlog::setSink(nullptr);
    EXPECT_FALSE(finished);
    EXPECT_FALSE(unknown);
    EXPECT_TRUE(normal);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(log, (QStringList{"Kavlor: uncaught error in Timer1_Action: function not found: GetWaterfallProgress",
                       "Kavlor: uncaught error in a post: unknown exception"}));
}
