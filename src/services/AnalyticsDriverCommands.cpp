/*
 * Adds one driver command that hands back the recorded analytics lines as a JSON object under the
 * key "events".
 */
#include "services/AnalyticsDriverCommands.h"

#include "platform/driver/HeadlessDriver.h"
#include "platform/services/AnalyticsOutbox.h"

namespace sprout {

void RegisterAnalyticsDriverCommands(HeadlessDriver& driver) {
    driver.AddCommands({{"events", "", "every analytics line recorded since the last events",
                         [](HeadlessDriver&, const HeadlessDriver::Args& args, std::string& err) {
                             HeadlessDriver::Json list = HeadlessDriver::Json::array();
                             if (!args.empty()) {
                                 // Rejected before the outbox is asked, so a call with stray
                                 // arguments fetches no events; the caller gets err and an empty
                                 // array.
                                 err = "events takes no arguments";
                                 return list;
                             }
                             for (const auto& e : AnalyticsOutbox::Current().EventsSinceLastCall())
                                 list.push_back(HeadlessDriver::Json::parse(e.ToLine()));
                             return HeadlessDriver::Json{{"events", list}};
                         }}});
}

}  // namespace sprout
