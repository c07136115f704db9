#pragma once
// Test double of ISideLibraries: says which libraries are usable, serves the texts and the
// picture it was given, and records every call (also into a shared log, to see the order of
// the start-up's steps).

#include "sidelibs/SideLibraries.h"

#include <string>
#include <vector>

namespace clavenor_test {

class TFakeSideLibraries : public clavenor::ISideLibraries {
public:
    bool IsUsable(clavenor::TSideLibraryKind kind) override {
        Record(std::string("IsUsable ") + clavenor::SideLibraryFileName(kind));
        return kind == clavenor::TSideLibraryKind::Res ? ResUsable : FormUsable;
    }
    clavenor::TResStrings ReadResStrings() override {
        Record("ReadResStrings");
        return ResUsable ? Strings : clavenor::TResStrings{};
    }
    std::vector<unsigned char> ReadSplashPicture() override {
        Record("ReadSplashPicture");
        return ResUsable ? Picture : std::vector<unsigned char>{};
    }
    bool ShowAboutForm(const clavenor::TRecSoftInfo& info,
                       const clavenor::TAboutHost& host) override {
        Record("ShowAboutForm");
        if (!FormUsable)
            return false;
        AboutShownWith.push_back(info);
        AboutHosts.push_back(host);
        return true;
    }

    bool ResUsable = true;
    bool FormUsable = true;
    clavenor::TResStrings Strings;
    std::vector<unsigned char> Picture;
    std::vector<std::string> Calls;
    std::vector<clavenor::TRecSoftInfo> AboutShownWith;
    std::vector<clavenor::TAboutHost> AboutHosts;
    std::vector<std::string>* Log = nullptr;

private:
    void Record(const std::string& call) {
        Calls.push_back(call);
        if (Log)
            Log->push_back(call);
    }
};

} // namespace clavenor_test
