<?php
// A first look at VelmoraPHP: rectangles, points and quadrilaterals, the
// small values every page, annotation and text position is made of.
// Run it with scripts/run-example examples/quickstart.php.

// Rectangles are given by two corners, in PDF points (1/72 inch). The
// constructor wants floats: new_rect(0, 0, 612, 792) would be refused.
$page = new_rect(0.0, 0.0, 612.0, 792.0);
printf("A US Letter page is %.0f x %.0f points.\n", rect_width($page), rect_height($page));

$box = new_rect(72.0, 72.0, 300.0, 200.0);
rect_inflate($box, 10.0);
printf("The box grown by 10 on each side: (%.0f, %.0f) - (%.0f, %.0f)\n",
    rect_getx1($box), rect_gety1($box), rect_getx2($box), rect_gety2($box));
printf("Does it contain (100, 100)? %s\n", rect_contains($box, 100.0, 100.0) ? "yes" : "no");
printf("Does it contain (500, 500)? %s\n", rect_contains($box, 500.0, 500.0) ? "yes" : "no");

// Corners given in any order can be put right.
$flipped = new_rect(400.0, 300.0, 100.0, 50.0);
rect_normalize($flipped);
printf("Normalized: (%.0f, %.0f) - (%.0f, %.0f)\n",
    rect_getx1($flipped), rect_gety1($flipped), rect_getx2($flipped), rect_gety2($flipped));

$overlap = new_rect();
if (rect_intersectrect($overlap, $box, $flipped)) {
    printf("The two overlap in a %.0f x %.0f area.\n", rect_width($overlap), rect_height($overlap));
}

// A quadrilateral has four corner points; one made from a rectangle goes
// round it counter-clockwise from the lower left corner.
$quad = new_quadpoint($box);
foreach (['p1', 'p2', 'p3', 'p4'] as $corner) {
    $getter = "quadpoint_{$corner}_get";
    $point = $getter($quad);
    printf("  %s = (%.0f, %.0f)\n", $corner, qvx_point_x_get($point), qvx_point_y_get($point));
}

// Every value is a resource of its own type.
printf("A rectangle is a resource of type %s.\n", get_resource_type($box));

// Errors of the library arrive as exceptions; misuse of a function ends the
// script with a fatal error, as it would under PHP 5.6.
try {
    rect_set($box, 0.0, 0.0, 10.0, 10.0);
    printf("After rect_set the box is %.0f x %.0f.\n", rect_width($box), rect_height($box));
} catch (Exception $e) {
    printf("The library refused: %s (code %d)\n", $e->getMessage(), $e->getCode());
}
