#include "app/Help.h"

#include <sstream>
#include <vector>

#include "app/Options.h"
#include "platform/ads/AdsSettings.h"

namespace app {

std::string FullHelpText() {
    std::string text = HelpText() + "\nAdvertising settings (--ads KEY=VALUE, or the same keys in ads.json):\n";
    for (auto& [key, help] : platform::ads::AdsOptionKeys()) {
        std::string name = "  " + key;
        text += name + std::string(name.size() < 24 ? 26 - name.size() : 2, ' ') + help + "\n";
    }
    return text;
}

namespace {

// Text as man(7) shows it literally: backslashes escaped, no line taken for a request.
std::string Roff(const std::string& s) {
    std::string out;
    for (char c : s) out += c == '\\' ? std::string("\\e") : std::string(1, c);
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

// A term in bold, its minus signs as the hyphens a reader types.
std::string Term(const std::string& s) {
    std::string out;
    for (char c : Roff(s)) out += c == '-' ? std::string("\\-") : std::string(1, c);
    return "\\fB" + out + "\\fR";
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return s;
}

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

}  // namespace

// The help text's shape: a title line, "Usage: ...", paragraphs, and headings ("Options:",
// "Exit status: text") over entries: a term indented by two spaces and its text after a gap of
// two or more spaces, continued on lines indented further.
std::string ManPage(const std::string& help, const std::string& version) {
    std::istringstream in(help);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);

    std::ostringstream man;
    // No hyphenation: a reader copies options and file names from the page.
    man << ".TH TRITILE 6 \"\" \"tritile " << version << "\" \"Games\"\n.nh\n";
    size_t i = 0;
    std::string title;  // opens the description, after the synopsis
    if (!lines.empty()) {
        // "Tritile: a 3D tile-matching puzzle. More..." -> the name line and the description's start.
        title = lines[0];
        const size_t colon = title.find(": ");
        std::string what = title;
        if (colon != std::string::npos) {
            const size_t stop = title.find(". ", colon);
            what = title.substr(colon + 2, stop == std::string::npos ? std::string::npos : stop - colon - 2);
        }
        man << ".SH NAME\ntritile \\- " << Roff(what) << "\n";
        i = 1;
    }
    bool paragraph = false;  // a paragraph is open: an unindented line goes on with it
    for (; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (Trim(line).empty()) {
            paragraph = false;
            continue;
        }
        if (line.rfind("Usage: ", 0) == 0) {
            std::string usage = line.substr(7);
            size_t space = usage.find(' ');
            man << ".SH SYNOPSIS\n"
                << Term(usage.substr(0, space))
                << (space == std::string::npos ? "" : " " + Roff(usage.substr(space + 1))) << "\n.SH DESCRIPTION\n"
                << Roff(title) << "\n";
            paragraph = true;
            continue;
        }
        const size_t indent = line.find_first_not_of(' ');
        if (indent == 0) {
            // A heading ends in ':' ("Options (a remark):"); "Exit status: ..." is one with its text.
            const bool exitStatus = line.rfind("Exit status: ", 0) == 0;
            const bool heading = exitStatus || line.back() == ':';
            const size_t colon = exitStatus ? 11 : line.size() - 1;
            if (heading) {
                std::string name = line.substr(0, colon);
                std::string remark = Trim(line.substr(colon + 1));
                if (size_t open = name.find(" ("); open != std::string::npos) {
                    remark = name.substr(open + 2) + (remark.empty() ? "" : " " + remark);
                    if (!remark.empty() && remark.back() == ')') remark.pop_back();
                    name.erase(open);
                }
                man << ".SH \"" << Upper(name) << "\"\n";
                if (!remark.empty()) man << Roff(remark) << "\n";
                paragraph = !remark.empty();
                continue;
            }
            if (!paragraph) man << ".PP\n";
            man << Roff(line) << "\n";
            paragraph = true;
            continue;
        }
        if (indent == 2) {
            // The gap between a term and its text is the first run of two spaces.
            const std::string body = line.substr(2);
            const size_t gap = body.find("  ");
            man << ".TP\n" << Term(gap == std::string::npos ? Trim(body) : body.substr(0, gap)) << "\n";
            if (gap != std::string::npos) man << Roff(Trim(body.substr(gap))) << "\n";
            paragraph = false;
            continue;
        }
        // A continuation of an entry's text, or of an indented paragraph.
        man << Roff(Trim(line)) << "\n";
    }
    return man.str();
}

}  // namespace app
