--TEST--
a rectangle attached to an array object is updated back into it; a date likewise into a string
--FILE--
<?php
$set = new_objset();
$page = objset_createdict($set);
$box = obj_putrect($page, "MediaBox", 0, 0, 612, 792);
$r = new_rect($box);
printf("attached: %g %g %g %g\n", rect_getx1($r), rect_gety1($r), rect_getx2($r), rect_gety2($r));
$corner = obj_getat($box, 2);
rect_set($r, 10.0, 20.0, 300.0, 400.0);
var_dump(rect_update($r));
printf("array now: %g %g %g %g; the element kept: %g\n", obj_getnumber(obj_getat($box, 0)),
    obj_getnumber(obj_getat($box, 1)), obj_getnumber(obj_getat($box, 2)), obj_getnumber(obj_getat($box, 3)),
    obj_getnumber($corner));
// Into another array, which takes the four numbers.
$crop = obj_putarray($page, "CropBox");
var_dump(rect_update($r, $crop), obj_size($crop));
$again = new_rect();
rect_attach($again, $crop);
printf("reattached: %g %g\n", rect_getx2($again), rect_gety2($again));
// What is no rectangle array is refused.
$short = obj_putarray($page, "Short");
obj_pushbacknumber($short, 1);
foreach ([$page, $short] as $o) {
    try { rect_attach($again, $o); } catch (Exception $e) { printf("%s (%d)\n", $e->getMessage(), $e->getCode()); }
}

$when = obj_putstring($page, "ModDate", "D:20240229235958+01'00'");
$date = new_date($when);
printf("%d-%d-%d %d:%d:%d\n", date_getyear($date), date_getmonth($date), date_getday($date), date_gethour($date),
    date_getminute($date), date_getsecond($date));
var_dump(date_update($date));
var_dump(obj_getbuffer($when));
try { new_date($box); } catch (Exception $e) { echo $e->getMessage(), "\n"; }
--EXPECT--
attached: 0 0 612 792
bool(true)
array now: 10 20 300 400; the element kept: 300
bool(true)
int(4)
reattached: 300 400
QVX_RectAttach: object is not an array (-3)
QVX_RectAttach: object is not a rectangle array (-3)
2024-2-29 23:59:58
bool(true)
string(23) "D:20240229235958+01'00'"
QVX_DateAttach: object is not a string
