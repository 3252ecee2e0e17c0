if a then b => c else d;
if a then for i in l repeat x else d;
if a then select s in t else d;
if a then delay x else d
