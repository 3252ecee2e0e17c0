inline
