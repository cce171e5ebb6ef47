#pragma once
// A yes/no question answered from a script, for commands that ask the user: every
// question is handed to `heard`, the answers are taken in turn, and once they run out
// every question is answered yes.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/messages.h"

inline YesNoQuestion ScriptedAnswers(std::vector<bool>& answers, std::function<void(const std::string&)> heard) {
  return [&answers, heard = std::move(heard)](const std::string& question) {
    heard(question);
    if (answers.empty()) return true;
    const bool yes = answers.front();
    answers.erase(answers.begin());
    return yes;
  };
}
