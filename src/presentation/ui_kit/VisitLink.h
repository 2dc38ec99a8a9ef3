#pragma once
#include <string>

#include "platform/engine/Component.h"

namespace sprout {

// A labelled control that opens a configured web page.
class VisitLink : public Behaviour<VisitLink> {
  public:
    std::string link_name;
    std::string url;

    // What an editor does when the values change: the object takes `link_name` as its name and
    // the first label below it shows it.
    void ApplyAuthoredValues();
    // Bound to the control's click.
    void LinkClicked();
};

}  // namespace sprout
