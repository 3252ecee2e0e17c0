;;; faces_output.el --- reads token_faces' output for the Emacs checks  -*- lexical-binding: t -*-

;; The output is triples "( START END FACE ) " with the bytes the scanner copied through between
;; them.  Those bytes may be a double quote, so the output is never handed to `read' as a whole:
;; each triple is found as text and only its own bytes are read.  Load check_common.el first.

(defconst faces-output-names
  '(aldor-reserved aldor-def-op-word aldor-class aldor-import-function aldor-pre-doc
    aldor-post-doc aldor-comment aldor-string aldor-id aldor-float aldor-int aldor-def-opw
    aldor-def-op aldor-res-op aldor-future-op)
  "The faces token_faces names.")

(defconst faces-output-triple-regexp "\\(( [0-9]+ [0-9]+ [a-z-]+ )\\) "
  "One triple with its final blank; group 1 is the part that reads as a list.")

(defun faces-output-copied-byte-p (byte)
  "Non-nil if token_faces copies BYTE through: it begins no token, is no blank."
  (or (<= byte 8) (<= 14 byte 31) (>= byte 127)
      (memq byte '(?\n 11 12 ?! ?\" ?. ?? ?_))))

(defun faces-output-items (output)
  "Return OUTPUT as a list in its order of triples (START END FACE) and bytes copied through.
Check on the way that every triple reads as two integers and a face, and that every byte
outside a triple is one the scanner copies through."
  (let ((pos 0) (items '()))
    (while (< pos (length output))
      (let ((byte (aref output pos)))
        (cond
         ((/= byte ?\()
          (unless (faces-output-copied-byte-p byte)
            (check-fail "output offset %d: byte %d stands outside a triple" pos byte))
          (push byte items)
          (setq pos (1+ pos)))
         ((eq (string-match faces-output-triple-regexp output pos) pos)
          (let ((triple (car (read-from-string (match-string 1 output)))))
            (if (and (= (length triple) 3) (integerp (nth 0 triple)) (integerp (nth 1 triple))
                     (memq (nth 2 triple) faces-output-names))
                (push triple items)
              (check-fail "output offset %d: triple %S is not two integers and a face" pos triple)))
          (setq pos (match-end 0)))
         (t
          (check-fail "output offset %d: a malformed triple: %S"
                      pos (substring output pos (min (length output) (+ pos 40))))
          (setq pos (length output))))))
    (nreverse items)))

(provide 'faces_output)
;;; faces_output.el ends here
