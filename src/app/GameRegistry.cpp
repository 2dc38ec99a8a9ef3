namespace sprout {}
