#include "sys/result.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "text/cp852.h"

namespace sys {

Error invalidInput(std::string reason) {
    return Error{EINVAL, std::move(reason)};
}

std::string describeErrno(int code) {
    using namespace text::literals;
    switch (code) {
        case ENOENT:
            return std::string("nie ma takiego pliku"_cp);
        case EACCES:
        case EPERM:
            return std::string("brak dostępu"_cp);
        case EISDIR:
            return std::string("to jest katalog, a nie plik"_cp);
        case ENOTDIR:
            return std::string("zła ścieżka"_cp);
        case ENOSPC:
            return std::string("brak miejsca na dysku"_cp);
        case EDQUOT:
            return std::string("przekroczony przydział miejsca na dysku"_cp);
        case EROFS:
            return std::string("dysk tylko do odczytu"_cp);
        case EIO:
            return std::string("błąd wejścia-wyjścia"_cp);
        case ENOTTY:
            return std::string("to nie jest port szeregowy"_cp);
        case EBUSY:
            return std::string("urządzenie zajęte"_cp);
        case ETIMEDOUT:
            return std::string("przekroczony czas oczekiwania"_cp);
        case ENAMETOOLONG:
            return std::string("za długa nazwa"_cp);
        case EFBIG:
            return std::string("plik jest za duży"_cp);
        case ENOMEM:
            return std::string("za mało pamięci"_cp);
        case ELOOP:
            return std::string("to jest dowiązanie symboliczne"_cp);
        case EMFILE:
        case ENFILE:
            return std::string("za dużo otwartych plików"_cp);
        case ECONNREFUSED:
            return std::string("połączenie odrzucone (nikt nie słucha pod tym adresem)"_cp);
        case ECONNRESET:
        case EPIPE:
            return std::string("połączenie zerwane"_cp);
        case EEXIST:
            return std::string("plik już istnieje"_cp);
        case ENODEV:
        case ENXIO:
            return std::string("nie ma takiego urządzenia"_cp);
        case ENOTEMPTY:
            return std::string("katalog nie jest pusty"_cp);
        case EXDEV:
            return std::string("to inny system plików"_cp);
        case ETXTBSY:
            return std::string("plik jest w użyciu"_cp);
        case EAGAIN:
            return std::string("zasób chwilowo niedostępny"_cp);
        case EINVAL:
            return std::string("błędny argument"_cp);
        case EADDRINUSE:
            return std::string("adres jest już zajęty"_cp);
        case ECONNABORTED:
            return std::string("połączenie przerwane"_cp);
        case EHOSTUNREACH:
        case ENETUNREACH:
            return std::string("brak drogi do tego komputera w sieci"_cp);
        default:
            return std::string("błąd systemu nr "_cp) + std::to_string(code);
    }
}

// The number is kept beside the text so that callers can branch on it, as readWhole does for
// EFBIG. Pass errno before another call can change it.
Error errorFromErrno(int code) {
    return Error{code, describeErrno(code)};
}

}  // namespace sys
