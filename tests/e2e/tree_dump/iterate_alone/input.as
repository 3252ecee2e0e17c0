iterate
