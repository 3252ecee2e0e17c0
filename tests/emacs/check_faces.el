;;; check_faces.el --- reads token_faces' triples in Emacs and puts their faces on a real buffer  -*- lexical-binding: t -*-

;; emacs --batch -Q -l check_faces.el SOURCE FACES-OUTPUT
;;
;; The checks:
;; - every byte outside a triple is one the scanner copies through;
;; - every triple reads as a list of two integers and one of the highlighter's face symbols;
;; - start < end, no triple starts before the previous one ended, and each lies inside the buffer;
;; - putting each face on its range as the `face' property leaves it there.

(dolist (library '("check_common" "faces_output"))
  (load (expand-file-name library (file-name-directory load-file-name)) nil t))

(defun check-faces-apply (buffer triples)
  "Check the order and ranges of TRIPLES.
Put their faces on BUFFER and read them back."
  (with-current-buffer buffer
    (let ((previous-end 1))
      (dolist (triple triples)
        (pcase-let ((`(,start ,end ,face) triple))
          (cond
           ((>= start end) (check-fail "triple %S does not end after it starts" triple))
           ((< start previous-end) (check-fail "triple %S starts before %d, the end of the one before"
                                               triple previous-end))
           ((> end (point-max)) (check-fail "triple %S ends past the buffer's end %d" triple (point-max)))
           (t (put-text-property start end 'face face)))
          (setq previous-end (max previous-end end)))))
    (dolist (triple triples)
      (pcase-let ((`(,start ,end ,face) triple))
        (when (and (< start end) (<= end (point-max)))
          (unless (and (eq (get-text-property start 'face) face)
                       (eq (get-text-property (1- end) 'face) face))
            (check-fail "the buffer does not show %s over %d to %d" face start end)))))))

(let* ((args (check-take-arguments 2 "check_faces.el SOURCE FACES-OUTPUT"))
       (buffer (check-source-buffer (nth 0 args)))
       (items (faces-output-items (check-file-bytes (nth 1 args))))
       (triples (cl-remove-if-not #'consp items)))
  (check-faces-apply buffer triples)
  (check-finish (format "%d triples on %S (%d bytes), %d bytes copied through"
                        (length triples) (nth 0 args) (buffer-size buffer)
                        (- (length items) (length triples)))))

;;; check_faces.el ends here
