; HELLO - a small program for the Tolvar shell on the TI-85.
; Every instruction that holds an absolute address has an R_ label, so that
; the shell can patch it where it loads the program.
; TASM writes the label table at the end of the listing with its -ll option.

        .org 0
        .db "Hello",0           ; the title the shell shows
START:
R_CALL: call PRINT
R_HL:   ld hl,(COUNTER)
R_IX:   ld ix,MESSAGE
        ret
PRINT:
R_GET:  ld de,(COUNTER)
        inc de
R_PUT:  ld (COUNTER),de
        ret
COUNTER: .dw 0
MESSAGE: .db "Hi",0
        .end
