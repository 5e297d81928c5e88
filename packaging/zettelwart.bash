# bash completion for zettelwart (KX VBA-Zettelwart's scanner)

_zettelwart() {
    local cur prev
    _init_completion || return

    if [[ $cword -eq 1 ]]; then
        COMPREPLY=($(compgen -W 'scan --help --version' -- "$cur"))
        return
    fi
    [[ ${words[1]} == scan ]] || return

    case $prev in
        --format)
            COMPREPLY=($(compgen -W 'text json tsv grep sarif github' -- "$cur"))
            return
            ;;
        --sort)
            COMPREPLY=($(compgen -W 'modul prozedur todo zeile' -- "$cur"))
            return
            ;;
        --output | --baseline | --write-baseline)
            _filedir
            return
            ;;
        --word | --exclude)
            return
            ;;
    esac

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '--word --ignore-case --case-sensitive --format --output --sort
            --descending --exclude --write-baseline --baseline --fail-on-todos --help' -- "$cur"))
        return
    fi
    # Projects: folders, module files, Office documents with macros.
    _filedir '@(bas|cls|frm|xlsm|xlsb|xltm|xlam|docm|dotm|pptm|potm|ppam|xls|xla|xlt|doc|dot|BAS|CLS|FRM)'
} &&
    complete -F _zettelwart zettelwart
