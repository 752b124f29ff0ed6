#pragma once

// What the command line's exit status tells a script.
namespace tieba::cli::exit_code {

inline constexpr int PostsWritten = 0; // at least one post written
inline constexpr int NoPosts = 1;      // the search ran and found nothing
inline constexpr int Usage = 2;        // bad options, arguments or cookie file
inline constexpr int Refused = 3;      // the forum refused or asked for verification
inline constexpr int NoAnswer =
    4; // no answer, a server failure or a busy interface after every retry
inline constexpr int UnrecognisedPage = 5; // an answer we could not read as a result page

} // namespace tieba::cli::exit_code
