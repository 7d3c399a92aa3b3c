// The help file's reader, over any bytes: whatever it keeps is consistent. Every topic is found
// by each of its numbers, every link and field list names a topic, and the index names only
// pages.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/core/help_file.h"

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const winsys::HelpFile file =
        winsys::HelpFile::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const winsys::HelpTopic& topic : file.topics()) {
        check(!topic.contexts.empty() && !topic.title.empty());
        check(topic.title.size() <= winsys::HelpFile::kMaxTitleLength);
        for (winsys::DWORD context : topic.contexts)
            check(file.topic(context) == &topic);
        for (const winsys::HelpBlock& block : topic.blocks) {
            for (const winsys::HelpSpan& span : block.spans)
                check(span.kind != winsys::HelpSpan::Kind::link ||
                      file.topic(span.target) != nullptr);
            for (winsys::DWORD field : block.fields)
                check(file.topic(field) != nullptr);
        }
        check(file.plainText(topic).size() >= topic.title.size());
    }
    for (const winsys::HelpSubject& subject : file.subjects()) {
        check(!subject.topics.empty());
        for (std::size_t t : subject.topics)
            check(t < file.topics().size() && !file.topics()[t].popup);
    }
    return 0;
}
